#pragma once
// Every file the program writes goes through here. The new contents are held apart from the
// destination and put in its place in one step once complete, so a failure or a killed process
// leaves the old file as it was and nothing else behind:
//
// - Where the file system allows, they go to an unnamed file in the destination's folder, which
//   a killed process leaves nowhere. Commit links it under a hidden temporary name and at once
//   renames that over the destination.
// - Elsewhere they go to a hidden `.<name>.<digits>.tmp` beside the destination, removed on
//   every failure (a killed process can leave it behind).
// - A destination the user may write in a folder the user may not has no room for either; its
//   contents are overwritten in place. That one case is not atomic: a failure part-way leaves
//   a partly written file (the error is still raised).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velm::platform {

class AtomicFileWriter {
public:
    // Where the new contents wait for commit. Callers take the default; NamedOnly is the road
    // of file systems without unnamed files, which tests take to cover it on any machine.
    enum class Staging { PreferUnnamed, NamedOnly };

    // Raises FileError "Cannot create file <destination>" when the destination cannot be
    // written or is not a regular file (a folder, device or pipe). A destination that is a
    // symbolic link is written through to the file it names and stays a link. A replaced
    // file keeps its permissions; a new one gets 0666 under the umask.
    explicit AtomicFileWriter(const std::string& destination,
                              Staging staging = Staging::PreferUnnamed);
    // Writes the entry `name` of the open folder `folder` (the caller keeps its descriptor;
    // the writer holds a duplicate). Nothing at the name is followed: a symbolic link there is
    // replaced by the new file, so a writer confined to a folder stays in it. Messages name
    // `shownName`. The same errors as above.
    AtomicFileWriter(int folder, const std::string& name, const std::string& shownName,
                     Staging staging = Staging::PreferUnnamed);
    // Without commit, the new contents are dropped and the destination left alone.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Raises FileError "Cannot write file <destination>" (for example on a full disk).
    void write(const std::uint8_t* data, std::size_t count);
    // What the file gets at commit instead of its default permissions (see above) and the
    // time of the commit: the permission bits (setuid, setgid and sticky are dropped), and the
    // modification time in seconds since the epoch.
    void setPermissions(std::uint32_t mode) { permissions_ = mode & 0777; }
    void setModificationTime(std::int64_t seconds) { modificationTime_ = seconds; }
    // Puts the complete file in place of the destination. Raises "Cannot write file" for a
    // write error reported only now, "Cannot create file" when the file cannot take its place.
    void commit();

private:
    enum class Mode { Unnamed, Named, InPlace };

    // What both constructors share once folder_ and targetName_ are set: where the new
    // contents wait, given whether a regular file is replaced and its mode.
    void open(Staging staging, bool exists, std::uint32_t existingMode, int noFollow);
    // Gives the new contents the permissions and time asked for.
    void applyAttributes();
    void commitUnnamed();
    void commitNamed();
    void commitInPlace();
    void discard() noexcept;

    std::string destination_; // as the user named it, for messages
    std::string targetName_;  // the name replaced, inside folder_
    std::string temporary_;   // the hidden name, inside folder_, while it exists
    int folder_ = -1;         // the folder of the file actually replaced
    int fd_ = -1;
    Mode mode_ = Mode::Unnamed;
    std::uint64_t written_ = 0;
    std::optional<std::uint32_t> permissions_;
    std::optional<std::int64_t> modificationTime_;
};

} // namespace velm::platform
