#pragma once

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace rowsmith::test {

// Why the process cannot act as the user nobody here; empty when it can.
inline std::string whyNotAsNobody() {
    if (geteuid() != 0)
        return "only root may act as another user";
    if (getpwnam("nobody") == nullptr)
        return "there is no user nobody";
    return {};
}

// While it lives, every thread of the process acts as the user nobody and its group: files are
// created, opened and renamed with their rights. Only where whyNotAsNobody() is empty.
class AsNobody final {
public:
    AsNobody() : user_(geteuid()), group_(getegid()) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || setegid(nobody->pw_gid) != 0 || seteuid(nobody->pw_uid) != 0)
            std::abort();
    }
    ~AsNobody() {
        // A test process left acting as another user would spoil every later test.
        if (seteuid(user_) != 0 || setegid(group_) != 0)
            std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    uid_t user_;
    gid_t group_;
};

} // namespace rowsmith::test
