#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace rowsmith::test {

// A file system of its own, mounted on a new folder for the life of the object: a tmpfs with
// given options, or an image file formatted by a mkfs command and mounted by a mount command (a
// loop device, or a FUSE driver such as exfat-fuse).
// Only where the process may mount (root, here and on CI); make() says why not otherwise.
class TestMount final {
public:
    // options as mount -o takes them, e.g. "size=1m,nr_inodes=16".
    static std::unique_ptr<TestMount> tmpfs(const std::string& options, std::string& whyNot) {
        auto mount = std::unique_ptr<TestMount>(new TestMount);
        if (!mount->run("mount -t tmpfs -o " + options + " rowsmith-test " + mount->folder_))
            return failed(whyNot, "cannot mount a tmpfs here (mount needs root)");
        mount->mounted_ = true;
        return mount;
    }
    // mkfs formats the image ("mkfs.ext4 -q"); mountCommand mounts it, given image and an empty
    // folder.
    static std::unique_ptr<TestMount> image(const std::string& mkfs, const std::string& size,
                                            std::string& whyNot,
                                            const std::string& mountCommand = "mount -o loop") {
        auto mount = std::unique_ptr<TestMount>(new TestMount);
        mount->image_ = mount->folder_ + ".img";
        if (!mount->run("truncate -s " + size + " " + mount->image_ + " && " + mkfs + " " +
                        mount->image_))
            return failed(whyNot, "cannot format an image with " + mkfs);
        if (!mount->run(mountCommand + " " + mount->image_ + " " + mount->folder_))
            return failed(whyNot, "cannot mount an image with " + mountCommand + " here");
        mount->mounted_ = true;
        return mount;
    }
    ~TestMount() {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
        std::filesystem::remove_all(folder_);
        if (!image_.empty())
            std::filesystem::remove(image_);
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

private:
    TestMount() {
        char pattern[] = "/tmp/rowsmith-mount-XXXXXX";
        if (mkdtemp(pattern))
            folder_ = pattern;
    }
    static std::unique_ptr<TestMount> failed(std::string& whyNot, std::string why) {
        whyNot = std::move(why);
        return nullptr;
    }
    bool run(const std::string& command) const {
        return !folder_.empty() && std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    std::string folder_;
    std::string image_;
    bool mounted_ = false;
};

} // namespace rowsmith::test
