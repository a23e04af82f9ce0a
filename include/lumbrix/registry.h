// The registry stand-in: keys of the classes root kept in a text file whose path the host
// sets. Every write reads the file, changes it and replaces it atomically (a temporary file
// renamed over it), so each key or value written stays even when a later write fails.
// Key paths use backslashes ("CLSID\{...}\InprocServer32") and compare without regard to
// ASCII case; an empty value name means the key's default value.
#pragma once

#include <string>
#include <string_view>

#include "lumbrix/com_types.h"

namespace lumbrix::registry {

// Sets the file that holds the keys; an empty path leaves the registry unavailable
// (reads fail with REGDB_E_READREGDB, writes with REGDB_E_WRITEREGDB). A host that
// activates the server by program identifier (CLSIDFromProgID, CoGetClassObject,
// CoCreateInstance) calls this first, with the file that lumbrix-regsvr wrote.
void SetRegistryFile(std::string path);
std::string RegistryFile();

// Creates the key and its missing parents and sets one value.
HRESULT SetValue(std::string_view key, std::string_view name, std::string_view data);
// S_OK with the data, REGDB_E_KEYMISSING when the key or the value does not exist.
HRESULT GetValue(std::string_view key, std::string_view name, std::string* data);
// Removes the key with all its subkeys; S_OK also when the key does not exist.
HRESULT DeleteTree(std::string_view key);
// Removes the key when it holds neither values nor subkeys; S_OK also when it stays or does
// not exist.
HRESULT DeleteKeyIfEmpty(std::string_view key);
bool KeyExists(std::string_view key);

}  // namespace lumbrix::registry
