#pragma once

#include <QWidget>

class ScriptsTabController;
class StorageTabModels;

// The page of the main window's Scripts tab, which shows the scripts.
class ScriptsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScriptsTabPage(QWidget *parent = nullptr);

    StorageTabModels &models() const { return *m_models; }
    ScriptsTabController &controller() const { return *m_controller; }

protected:
    // The scripts are read when the page is first shown.
    void showEvent(QShowEvent *event) override;

private:
    StorageTabModels *m_models;
    ScriptsTabController *m_controller;
};
