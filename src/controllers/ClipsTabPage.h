#pragma once

#include <QWidget>

class StorageTabModels;

// The page of the main window's Clips tab, which shows the clip history.
class ClipsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit ClipsTabPage(QWidget *parent = nullptr);

    StorageTabModels &models() const { return *m_models; }

private:
    StorageTabModels *m_models;
};
