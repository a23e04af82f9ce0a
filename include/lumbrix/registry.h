// The registry stand-in: keys of the classes root kept in a text file whose path the host
// sets. Each operation locks the file against other processes for its whole course (a read
// shares the lock, a change holds it alone from its read to the end of its write), so every
// change that answers S_OK is in the file afterwards, whatever other processes that use this
// registry write at the same time. A change rewrites the file the host named in place, after
// taking the room a longer text needs, so a change refused or short of disk space leaves the
// file as it was (only a failure of the device in the middle of the write can leave it
// incomplete); a symbolic link leads to its target and stays a link, and the file keeps its
// mode; a missing file is created with mode 0666 narrowed by the process's mask. A file the user
// may not write, and any file without a write permission bit (also for the superuser), is
// read-only: a change that would alter it fails with REGDB_E_WRITEREGDB and leaves it as it was.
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

// Creates the key and its missing parents and sets one value; creates a missing file.
// REGDB_E_WRITEREGDB when no file is set or the file cannot be opened, read, parsed,
// written or made durable, or is read-only; E_INVALIDARG for a key path that is empty,
// begins or ends with a backslash or holds '[', ']' or a line break, or a value name with a
// line break.
HRESULT SetValue(std::string_view key, std::string_view name, std::string_view data);
// S_OK with the data, REGDB_E_KEYMISSING when the key, the value or the file does not exist,
// REGDB_E_READREGDB when the file cannot be read or parsed.
HRESULT GetValue(std::string_view key, std::string_view name, std::string* data);
// Removes the key with all its subkeys; S_OK also when the key or the file does not exist,
// and then also from a read-only file. Fails as SetValue does.
HRESULT DeleteTree(std::string_view key);
// Removes the key when it holds neither values nor subkeys; S_OK also when it stays or does
// not exist.
HRESULT DeleteKeyIfEmpty(std::string_view key);
bool KeyExists(std::string_view key);

}  // namespace lumbrix::registry
