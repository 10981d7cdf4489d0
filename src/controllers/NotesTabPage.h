#pragma once

#include <QWidget>

class StorageTabModels;

// The page of the main window's Notes tab, which shows the notes.
class NotesTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotesTabPage(QWidget *parent = nullptr);

    StorageTabModels &models() const { return *m_models; }

private:
    StorageTabModels *m_models;
};
