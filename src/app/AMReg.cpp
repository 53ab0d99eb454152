/*
 * Keeps the key path in step with its parts: each setter that changes group, company, application
 * or user rebuilds it at once. Reads and writes need the connection made by setActive(true).
 */
#include "app/AMReg.h"

#include "platform/LoginName.h"

namespace velm::app {

TAMReg::TAMReg(platform::Registry& registry, std::string applicationTitle,
               LoginNameSource loginName)
    : registry_(registry), loginName_(loginName ? std::move(loginName) : platform::loginName),
      application_(std::move(applicationTitle)) {
    if (application_.empty())
        application_ = "Velmora!";
    // User is still empty here, so the first key path has no user part.
    composeKeyPath();
}

TAMReg::~TAMReg() = default;

void TAMReg::setNonEmpty(std::string& property, const std::string& value) {
    if (value.empty())
        throw EAMRegError("This property may not be empty");
    property = value;
    composeKeyPath();
}

void TAMReg::setApplication(const std::string& value) {
    setNonEmpty(application_, value);
}
void TAMReg::setCompany(const std::string& value) {
    setNonEmpty(company_, value);
}
void TAMReg::setGroup(const std::string& value) {
    setNonEmpty(group_, value);
}

void TAMReg::setUser(const std::string& value) {
    // Ignored while AutoUser is on; an empty value is accepted and drops the user part from the
    // path.
    if (autoUser_)
        return;
    user_ = value;
    composeKeyPath();
}

// Either direction takes the login name, so turning AutoUser off keeps it as the User.
void TAMReg::setAutoUser(bool value) {
    if (value == autoUser_)
        return;
    autoUser_ = value;
    takeLoginName();
}

void TAMReg::takeLoginName() {
    // A source that finds no name yields "Unknown".
    user_ = loginName_().value_or("Unknown");
    composeKeyPath();
}

void TAMReg::composeKeyPath() {
    keyPath_ = "\\" + group_ + "\\" + company_ + "\\" + application_ + "\\";
    if (!user_.empty())
        keyPath_ += user_ + "\\";
}

void TAMReg::setActive(bool value) {
    if (value == active_)
        return;
    active_ = value;
    if (value) {
        // A fresh connection is made for each activation, on the root chosen at this moment; the
        // cast maps TRootKey to the platform::RegRoot of the same number.
        connection_ = std::make_unique<RegistryConnection>(
            registry_, static_cast<platform::RegRoot>(static_cast<int>(rootKey_)));
        return;
    }
    if (!connection_)
        throw EAMRegError("Registry not opened");
    connection_.reset();
}

std::string TAMReg::ReadString(const std::string& name) {
    std::string result;
    if (!connection_)
        throw EAMRegError("Registry not opened");
    if (!active_)
        return result;
    const std::string key = keyPath_ + name;
    if (!connection_->keyExists(key))
        return result;
    if (connection_->openKey(key, false))
        result = connection_->readString(name);
    return result;
}

void TAMReg::WriteString(const std::string& name, const std::string& text) {
    if (!active_)
        return;
    if (!connection_)
        throw EAMRegError("Registry not opened");
    bool opened = false;
    try {
        opened = connection_->openKey(keyPath_ + name, true);
    } catch (const platform::RegistryError& e) {
        throw failedToSetData(name, e.reason());
    }
    if (!opened)
        throw failedToSetData(name);
    connection_->writeString(name, text);
}

} // namespace velm::app
