#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// Every test runs headless against temporary folders, so nothing it writes
// reaches the real configuration of the person running the tests.
class TestEnvironment
{
public:
    TestEnvironment();
    QString home() const { return m_dir.path(); }
    QString configHome() const;
    QString dataHome() const;

private:
    QTemporaryDir m_dir;
};

// Runs a test object so that a warning it did not announce with
// QTest::ignoreMessage fails the test function that caused it.
int runFailingOnWarnings(QObject *test, int argc, char *argv[]);

#define TALLOWFEN_TEST_MAIN(TestObject)                                                                      \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        TestEnvironment environment;                                                                         \
        QApplication app(argc, argv);                                                                        \
        TestObject test;                                                                                     \
        return runFailingOnWarnings(&test, argc, argv);                                                      \
    }
