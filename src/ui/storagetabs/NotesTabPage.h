#pragma once

#include <QWidget>

class NotesTabController;
class StorageTabModels;

// The page of the main window's Notes tab, which shows the notes.
class NotesTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotesTabPage(QWidget *parent = nullptr);

    StorageTabModels &models() const { return *m_models; }
    NotesTabController &controller() const { return *m_controller; }

protected:
    // The notes are read when the page is first shown.
    void showEvent(QShowEvent *event) override;

private:
    StorageTabModels *m_models;
    NotesTabController *m_controller;
};
