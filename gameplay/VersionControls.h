#pragma once
// Build data of a release: version names and codes for both stores and the signing key passwords.
// The game never reads it. The passwords are secrets: fill them from the build machine's own settings,
// never from a file kept in the repository.
#include <string>

struct VersionControls {
    std::string versionAndroid;
    std::string versionIOS;
    std::string key;       // signing key store password
    std::string aliasKey;  // signing key alias password
    int versionCodeAndroid = 0;
    int versionCodeIOS = 0;
};
