#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>
#include <optional>
#include <string>

namespace test_support {

// While it lives, this thread runs as root without its rights over file modes (CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH): another user's folder that lets only its group in refuses it as it refuses a member
// not yet in that group. The rights come back when it goes.
class BoundByFileModes {
public:
    BoundByFileModes() {
        if (::syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct bound[2];
        std::memcpy(bound, kept_, sizeof bound);
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        bound_ = ::syscall(SYS_capset, &header_, bound) == 0;
    }
    ~BoundByFileModes() {
        if (bound_)
            ::syscall(SYS_capset, &header_, kept_);
    }
    BoundByFileModes(const BoundByFileModes&) = delete;
    BoundByFileModes& operator=(const BoundByFileModes&) = delete;
    bool Bound() const { return bound_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2]{};
    bool bound_ = false;
};

// Makes the folder path, with a folder Databases in it, nobody's and its group's alone (02770), as a team's
// folder is made with the user no member yet, or with another mode (0700: another user's home); false where
// it cannot be given away (only root can).
inline bool MakeFolderOfOthers(const QString& path, mode_t mode = 02770) {
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path + QStringLiteral("/Databases")) && ::geteuid() == 0 &&
           ::chown(name.constData(), 65534, 65534) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Binds this thread by file modes for the table row named, or notes in skipped why that row cannot run.
inline bool BindForRow(std::optional<BoundByFileModes>& bound, const char* row, std::string& skipped) {
    if (::geteuid() == 0)
        bound.emplace();
    if (bound && bound->Bound())
        return true;
    bound.reset();
    skipped = std::string("the row \"") + row +
              "\" needs root, to give a folder to another user and then be bound by its modes";
    return false;
}

} // namespace test_support
