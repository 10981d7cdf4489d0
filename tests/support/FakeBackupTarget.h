#pragma once

#include "backup/BackupSheet.h"
#include "backup/BackupTarget.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

// A target that answers at once, as told, and records what it was asked to
// carry. Like the real iCloud target it never carries the general item.
class FakeBackupTarget : public BackupTarget
{
public:
    Kind targetKind = LocalFolder;
    Readiness readiness = Readiness::Ready;
    QString prepareError;
    // The item whose step fails, with its text.
    std::optional<BackupItem::Kind> failing;
    QString failure;
    QList<BackupItem::Kind> carried;
    // What fetch answers for each item; an item without an entry fails with an empty text.
    QMap<BackupItem::Kind, QString> copies;
    QList<BackupItem::Kind> fetched;
    bool merges = false;
    int readyQuestions = 0;

    Kind kind() const override { return targetKind; }
    void getReady(Ready ready) override
    {
        ++readyQuestions;
        ready(readiness);
    }
    void prepare(StepDone done) override { done(prepareError.isEmpty(), prepareError); }
    bool carries(BackupItem::Kind item) const override
    {
        return targetKind != ICloud || item != BackupItem::General;
    }
    void backUp(BackupItem::Kind item, StepDone done) override
    {
        carried << item;
        done(failing != item, failing == item ? failure : QString());
    }
    void fetch(BackupItem::Kind item, const QString &, Fetched done) override
    {
        fetched << item;
        done(copies.contains(item), {}, copies.value(item));
    }
    bool mergesStorages() const override { return merges; }
};

// Records the titles it shows and each close.
class FakeBackupSheet : public BackupSheet
{
public:
    QStringList events;
    void show(const QString &title) override { events << "show " + title; }
    void close() override { events << "close"; }
};
