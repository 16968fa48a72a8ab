/*
 * Claims a number in an open database file by taking a shared open-file-description lock on one
 * byte, and probes whether that byte is locked. ClaimNumber locks the byte through a new
 * descriptor of the same file and hands it to a Claim, whose destruction closes it and ends the
 * lock. NumberClaimed asks whether a write lock on the byte would be blocked. Without these locks,
 * claiming raises and every number counts as claimed.
 */
#include "runtime/app/AppInfo.h"
#include "runtime/db/DbInternal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace rt::db {

namespace {

// Number n maps to byte kClaimBase + n, length one: number 7 locks byte 2^40 + 7.
struct flock ClaimByte(short type, qint64 number) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kClaimBase + off_t(number);
    lock.l_len = 1;
    return lock;
}

void CheckClaimable(qint64 number) {
    if (!Database::Claimable(number))
        RaiseDb(errDbOperationInvalid, QStringLiteral("The number %1 cannot be claimed.").arg(number));
}

} // namespace

// Each claim is a lock of its own open file description, so that it shows to a probe of this program too
// and goes with its descriptor alone.
Claim::~Claim() {
    ::close(fd_);
}

// Numbers 0 to kClaimBase - 1 keep the locked byte below 2^41 and past every page.
bool Database::Claimable(qint64 number) {
    return number >= 0 && number < kClaimBase;
}

std::unique_ptr<Claim> Database::ClaimNumber(qint64 number) {
    CheckClaimable(number);
    const QString refused =
        QStringLiteral("The number %1 could not be claimed in '%2'").arg(number).arg(d->path);
#ifdef F_OFD_SETLK
    const int fd = d->C().OpenSameFile();
    if (fd < 0)
        RaiseDb(errDbFileInUse, refused + QStringLiteral(": the file is no longer under that name (moved, or "
                                                         "another put in its place). Close the plan and "
                                                         "open it again."));
    struct flock lock = ClaimByte(F_RDLCK, number);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // errno is saved first because close may overwrite it.
        const int why = errno;
        ::close(fd);
        // Every copy of this program claims with a shared lock: only a write lock stands in the way.
        if (why == EAGAIN || why == EACCES)
            RaiseDb(errDbFileInUse,
                    refused + QStringLiteral(": another running copy of %1, or another program, holds a lock "
                                             "on that part of the file. Try again when that copy has closed "
                                             "its plan or ended, or when the other program has let go of "
                                             "the file.")
                                  .arg(rt::ProductName()));
        RaiseDb(errDbFileInUse, refused + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(why)) +
                                    QLatin1Char('.'));
    }
    return std::make_unique<Claim>(fd);
#else
    RaiseDb(errDbFileInUse, refused + QLatin1Char('.'));
#endif
}

bool Database::NumberClaimed(qint64 number) {
    CheckClaimable(number);
#ifdef F_OFD_GETLK
    const int fd = d->C().OpenSameFile();
    // A name that no longer leads to the open file counts as claimed.
    if (fd < 0)
        return true;
    struct flock probe = ClaimByte(F_WRLCK, number);
    const bool told = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    // A failed probe counts as claimed; l_type comes back F_UNLCK only when no lock would block a
    // write lock.
    return !told || probe.l_type != F_UNLCK;
#else
    return true;
#endif
}

} // namespace rt::db
