#pragma once

#include <QWidget>

// The page of the main window's Scripts tab, which shows the scripts.
class ScriptsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScriptsTabPage(QWidget *parent = nullptr);
};
