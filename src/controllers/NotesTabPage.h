#pragma once

#include <QWidget>

// The page of the main window's Notes tab, which shows the notes.
class NotesTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotesTabPage(QWidget *parent = nullptr);
};
