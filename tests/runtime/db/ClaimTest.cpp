// Numbers claimed in a database file: what stops a claim is named, with what to do about it.

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using namespace rt::db;

namespace {

// Number n of a file is its byte 2^40 + n.
constexpr off_t kNumberByte = off_t(1) << 40;

// A write lock another program holds on a claimed number's byte, as a lock of its own open file: this
// copy's claim cannot be shared with it. The claim is refused, saying what holds it and what to do; the
// number counts as claimed, and once the lock goes the claim is taken.
TEST(Claim, ANumberAnotherProgramLocksIsRefusedSayingWhatHoldsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tvn.mdb"));
    Database::Create(path, QStringLiteral("pw"))->Execute("CREATE TABLE t (a LONG)");
    auto db = Database::Open(path, QStringLiteral("pw"));

    const int other = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kNumberByte + 2;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);

    QString raised;
    int number = 0;
    try {
        db->ClaimNumber(2);
    } catch (const rt::RuntimeError& e) {
        number = e.Number();
        raised = e.Description();
    }
    EXPECT_EQ(number, errDbFileInUse);
    EXPECT_EQ(raised, QStringLiteral("The number 2 could not be claimed in '%1': another running copy of "
                                     "Torvane, or another program, holds a lock on that part of the file. "
                                     "Try again when that copy has closed its plan or ended, or when the "
                                     "other program has let go of the file.")
                          .arg(path));
    EXPECT_TRUE(db->NumberClaimed(2));
    EXPECT_FALSE(db->NumberClaimed(3));
    EXPECT_NE(db->ClaimNumber(3), nullptr) << "the lock holds its own number only";

    ::close(other);
    EXPECT_NE(db->ClaimNumber(2), nullptr);
    db.reset();
    Database::ReleaseFile(path);
}

} // namespace
