/*
 * Declares TAMReg and its error: the setters rebuild the key path at once, while RootKey is only
 * taken when setActive(true) opens a RegistryConnection, which ReadString and WriteString then
 * use. EAMRegError reports an empty property and a missing connection.
 */
#pragma once
// The settings component: string settings under a per-user key composed from group,
// company, application and user ("\Group\Company\Application\User\"), one subkey per
// setting holding one value of the same name.

#include "app/RegistryConnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace velm::app {

class EAMRegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converted to platform::RegRoot by its number in setActive, so the order of these names matters.
enum class TRootKey {
    HKeyClassesRoot,
    HKeyCurrentUser,
    HKeyLocalMachine,
    HKeyUsers,
    HKeyPerformanceData,
    HKeyCurrentConfig,
    HKeyDynData,
};

class TAMReg {
public:
    using LoginNameSource = std::function<std::optional<std::string>()>;

    static constexpr const char* kDefaultCompany = "Quillet Software";

    // `applicationTitle` is the built-in default of Application.
    TAMReg(platform::Registry& registry, std::string applicationTitle,
           LoginNameSource loginName = nullptr);
    ~TAMReg();

    const std::string& Application() const { return application_; }
    void setApplication(const std::string& value);
    const std::string& Company() const { return company_; }
    void setCompany(const std::string& value);
    const std::string& Group() const { return group_; }
    void setGroup(const std::string& value);
    const std::string& User() const { return user_; }
    void setUser(const std::string& value);
    bool AutoUser() const { return autoUser_; }
    void setAutoUser(bool value);
    TRootKey RootKey() const { return rootKey_; }
    // Does not touch an open connection; the new root applies at the next activation.
    void setRootKey(TRootKey value) { rootKey_ = value; }

    bool Active() const { return active_; }
    void setActive(bool value);

    const std::string& keyPath() const { return keyPath_; }

    std::string ReadString(const std::string& name);
    void WriteString(const std::string& name, const std::string& text);

private:
    void setNonEmpty(std::string& property, const std::string& value);
    void takeLoginName();
    void composeKeyPath();

    platform::Registry& registry_;
    // Asked only when AutoUser is switched, in either direction.
    LoginNameSource loginName_;
    std::string application_;
    std::string company_ = kDefaultCompany;
    std::string group_ = "Software";
    // Empty leaves the user part out of the key path.
    std::string user_;
    bool autoUser_ = false;
    TRootKey rootKey_ = TRootKey::HKeyCurrentUser;
    bool active_ = false;
    // Always begins and ends with a backslash; ReadString and WriteString append the setting name
    // to it.
    std::string keyPath_;
    // Set by setActive(true), cleared by setActive(false).
    std::unique_ptr<RegistryConnection> connection_;
};

} // namespace velm::app
