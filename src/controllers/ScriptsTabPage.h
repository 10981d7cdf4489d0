#pragma once

#include <QWidget>

class StorageTabModels;

// The page of the main window's Scripts tab, which shows the scripts.
class ScriptsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScriptsTabPage(QWidget *parent = nullptr);

    StorageTabModels &models() const { return *m_models; }

private:
    StorageTabModels *m_models;
};
