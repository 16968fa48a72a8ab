#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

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

} // namespace test_support
