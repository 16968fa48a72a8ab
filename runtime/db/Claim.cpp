#include "runtime/db/DbInternal.h"

#include <fcntl.h>
#include <unistd.h>

namespace rt::db {

namespace {

struct flock ClaimByte(short type, qint64 number) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kClaimBase + off_t(number);
    lock.l_len = 1;
    return lock;
}

void CheckClaimable(qint64 number) {
    if (number < 0 || number >= kClaimBase)
        RaiseDb(errDbOperationInvalid, QStringLiteral("The number %1 cannot be claimed.").arg(number));
}

} // namespace

// Each claim is a lock of its own open file description, so that it shows to a probe of this program too
// and goes with its descriptor alone.
Claim::~Claim() {
    ::close(fd_);
}

std::unique_ptr<Claim> Database::ClaimNumber(qint64 number) {
    CheckClaimable(number);
    const QString refused =
        QStringLiteral("The number %1 could not be claimed in '%2'.").arg(number).arg(d->path);
#ifdef F_OFD_SETLK
    const int fd = d->C().OpenSameFile();
    if (fd < 0)
        RaiseDb(errDbFileInUse, refused);
    struct flock lock = ClaimByte(F_RDLCK, number);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        RaiseDb(errDbFileInUse, refused);
    }
    return std::make_unique<Claim>(fd);
#else
    RaiseDb(errDbFileInUse, refused);
#endif
}

bool Database::NumberClaimed(qint64 number) {
    CheckClaimable(number);
#ifdef F_OFD_GETLK
    const int fd = d->C().OpenSameFile();
    if (fd < 0)
        return true;
    struct flock probe = ClaimByte(F_WRLCK, number);
    const bool told = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    return !told || probe.l_type != F_UNLCK;
#else
    return true;
#endif
}

} // namespace rt::db
