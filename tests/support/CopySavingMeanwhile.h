#pragma once

// Another running copy (plan_copy) saving a plan while this copy is part-way through reading it. Made before
// this copy's reads, the copy starts (its start-up writes to the file too), reads the plan and makes its
// changes, then waits; Save, called from the hook between two of this copy's reads (SaveAfterRow), lets it
// save and returns once its save has either committed (the copy ended) or waits to commit: a writer waiting
// for the file's readers to go holds SQLite's pending lock, which /proc/locks shows. Nothing of the database
// file is opened here, as closing a descriptor of it would let go of this process's own SQLite locks. Finish
// waits for the copy's end after this copy's reads.

#include "model/clsTVN.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace test_support {

// Whether process pid holds the write lock on SQLite's pending byte (1 GiB) of the file with inode inode.
inline bool HoldsPendingLock(qint64 pid, ino_t inode) {
    std::ifstream locks("/proc/locks");
    const std::string owner = std::to_string(pid), pending = std::to_string(0x40000000);
    const std::string file = ":" + std::to_string(inode);
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  WRITE 4242 08:01:1234 1073741824 1073741824"; a lock waited for has "->".
        std::istringstream in(line);
        std::string number, kind, advisory, type, holder, device, start;
        in >> number >> kind >> advisory >> type >> holder >> device >> start;
        if (kind == "POSIX" && type == "WRITE" && holder == owner && start == pending &&
            device.size() > file.size() &&
            device.compare(device.size() - file.size(), file.size(), file) == 0)
            return true;
    }
    return false;
}

class CopySavingMeanwhile {
public:
    // program: plan_copy; changes: a plan's changes as plan_copy takes them after the file.
    CopySavingMeanwhile(const QString& program, QString file, const QStringList& changes)
        : file_(std::move(file)) {
        copy_.start(program, QStringList{file_} + changes + QStringList{QStringLiteral("cue")});
        while (copy_.state() != QProcess::NotRunning && !said_.contains("ready\n")) {
            copy_.waitForReadyRead(-1);
            said_ += copy_.readAllStandardOutput();
        }
        EXPECT_EQ(said_, QByteArray("ready\n")) << copy_.readAllStandardError().toStdString();
    }
    ~CopySavingMeanwhile() {
        clsTVN::SetAfterRowReadForTests({});
        copy_.closeWriteChannel();
        copy_.waitForFinished(-1);
    }
    CopySavingMeanwhile(const CopySavingMeanwhile&) = delete;
    CopySavingMeanwhile& operator=(const CopySavingMeanwhile&) = delete;

    // From now on the copy saves after this copy's next read of the row named ("header", "assumptions",
    // "prices"), once; the hook goes with this object.
    void SaveAfterRow(const char* row) {
        clsTVN::SetAfterRowReadForTests([this, row](const char* read) {
            if (!told_ && qstrcmp(read, row) == 0)
                Save();
        });
    }

    void Save() {
        told_ = true;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file_).constData(), &st), 0);
        copy_.write("\n");
        copy_.waitForBytesWritten(-1);
        const qint64 pid = copy_.processId();
        while (copy_.state() != QProcess::NotRunning && !HoldsPendingLock(pid, st.st_ino))
            copy_.waitForFinished(1);
    }

    // The copy's end; it must have saved.
    void Finish() {
        ASSERT_TRUE(told_);
        copy_.waitForFinished(-1);
        EXPECT_EQ(copy_.exitCode(), 0) << copy_.readAllStandardError().toStdString();
        EXPECT_EQ(said_ + copy_.readAllStandardOutput(), QByteArray("ready\nsaved\n"));
    }

private:
    QString file_;
    QProcess copy_;
    QByteArray said_;
    bool told_ = false;
};

} // namespace test_support
