// The file-backed registry stand-in. The file lists keys as "[path]" lines, each followed by
// its values as `@="data"` (the default value) or `"name"="data"`; quotes, backslashes and
// line breaks inside quotes are escaped with a backslash.
#include "lumbrix/registry.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/locked_file.h"

namespace lumbrix::registry {
namespace {

// Each operation on keys loads the whole file into a vector, works on that copy and, for a change,
// formats and writes the whole text back through the same locked handle. The mutex orders the
// threads of this process and guards the file's path, while the file lock keeps other processes
// out between the read and the write. The list is flat: a tree exists only through paths that
// share a prefix up to a backslash. Paths and value names match without regard to ASCII case but
// keep the spelling they were stored with.
struct Value {
    std::string Name;
    std::string Data;
};
struct Key {
    std::string Path;
    std::vector<Value> Values;
};
using Hive = std::vector<Key>;

std::mutex registryMutex;
std::string registryFile;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// The root must end at a backslash or at the path's end: "A\B" takes in "A\B\C" but not "A\BC". A
// path shorter than the root already fails on length, so the index below stays in range.
bool InTree(std::string_view path, std::string_view root) {
    return SameName(path.substr(0, root.size()), root) &&
           (path.size() == root.size() || path[root.size()] == '\\');
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Parse splits the file into lines before it looks at quotes, so a raw line break would
        // cut the value in two. The text a"b is written as "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Reads a quoted text starting at line[pos]; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string* text) {
    if (pos >= line.size() || line[pos] != '"') return false;
    text->clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size()) return false;
            // Only n has a meaning of its own after a backslash; another character stands for
            // itself, which undoes both escapes of quotes and backslashes.
            c = line[pos] == 'n' ? '\n' : line[pos];
        }
        *text += c;
    }
    return false;
}

bool ParseValue(const std::string& line, Value* value) {
    size_t pos = 0;
    // Parse passes no empty line, so the first character exists.
    if (line[0] == '@') {
        value->Name.clear();
        pos = 1;
    } else if (!Unquote(line, pos, &value->Name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    // Anything after the closing quote makes the line malformed.
    return Unquote(line, pos, &value->Data) && pos == line.size();
}

// One malformed line fails the whole load, so a change never rewrites a file that was understood
// only in part.
HRESULT Parse(const std::string& text, Hive* hive) {
    hive->clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // A lone "[" fails here, as its last character is no "]"; the length is therefore at
            // least 2 and the subtraction below cannot wrap.
            if (line.back() != ']') return REGDB_E_READREGDB;
            hive->push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        Value value;
        // A value line needs a key line somewhere before it.
        if (hive->empty() || !ParseValue(line, &value)) return REGDB_E_READREGDB;
        hive->back().Values.push_back(std::move(value));
    }
    return S_OK;
}

// The keys of the open registry file; none when it is absent.
HRESULT Load(const LockedFile& file, Hive* hive) {
    std::string text;
    if (!file.Read(&text)) return REGDB_E_READREGDB;
    return Parse(text, hive);
}

std::string Format(const Hive& hive) {
    std::ostringstream out;
    out << "; lumbrix registry\n";
    for (const Key& key : hive) {
        out << '[' << key.Path << "]\n";
        for (const Value& v : key.Values) {
            // An empty name is the default value, which ParseValue reads back from "@".
            out << (v.Name.empty() ? std::string("@") : Quote(v.Name)) << '=' << Quote(v.Data)
                << '\n';
        }
    }
    return out.str();
}

HRESULT Save(LockedFile& file, const Hive& hive) {
    return file.Rewrite(Format(hive)) ? S_OK : REGDB_E_WRITEREGDB;
}

Key* FindKey(Hive& hive, std::string_view path) {
    for (Key& key : hive) {
        if (SameName(key.Path, path)) return &key;
    }
    return nullptr;
}

// The key, created together with its missing parents.
Key& CreateKey(Hive& hive, std::string_view path) {
    // For "A\B\C" the loop adds "A" and "A\B" where missing, and the key itself follows after it.
    // Adding may move the vector's elements, so the returned reference holds only until the next
    // key is added.
    for (size_t end = path.find('\\'); end != std::string_view::npos;
         end = path.find('\\', end + 1)) {
        if (FindKey(hive, path.substr(0, end)) == nullptr) {
            hive.push_back({std::string(path.substr(0, end)), {}});
        }
    }
    if (Key* key = FindKey(hive, path)) return *key;
    hive.push_back({std::string(path), {}});
    return hive.back();
}

// A line break would split the key's "[path]" line, and a backslash at either end would stand next
// to an empty name.
bool ValidPath(std::string_view path) {
    return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
           path.find_first_of("[]\n") == std::string_view::npos;
}

// Opens the registry file for a change of the key and reads its keys; the caller holds the
// mutex, and the file stays locked until the caller's handle closes.
HRESULT LoadForChange(std::string_view key, bool create, LockedFile* file, Hive* hive) {
    if (!ValidPath(key)) return E_INVALIDARG;
    // Failing to open, lock, read or parse the file all count as a failed write here, since the
    // caller asked for a change.
    if (registryFile.empty() || !file->OpenForChange(registryFile, create) ||
        FAILED(Load(*file, hive))) {
        return REGDB_E_WRITEREGDB;
    }
    return S_OK;
}

// Opens the registry file for reading and reads its keys; the caller holds the mutex.
HRESULT LoadForReading(Hive* hive) {
    LockedFile file;
    if (registryFile.empty() || !file.OpenForReading(registryFile)) return REGDB_E_READREGDB;
    return Load(file, hive);
}

}  // namespace

void SetRegistryFile(std::string path) {
    std::lock_guard lock(registryMutex);
    registryFile = std::move(path);
}

std::string RegistryFile() {
    std::lock_guard lock(registryMutex);
    return registryFile;
}

HRESULT SetValue(std::string_view key, std::string_view name, std::string_view data) {
    if (name.find('\n') != std::string_view::npos) return E_INVALIDARG;
    std::lock_guard lock(registryMutex);
    // Declared after the guard, the file is closed and unlocked before the mutex is released on
    // every way out.
    LockedFile file;
    Hive hive;
    const HRESULT hr = LoadForChange(key, true, &file, &hive);
    if (FAILED(hr)) return hr;
    Key& target = CreateKey(hive, key);
    auto it = std::find_if(target.Values.begin(), target.Values.end(),
                           [&](const Value& v) { return SameName(v.Name, name); });
    if (it != target.Values.end()) {
        it->Data = data;
    } else {
        target.Values.push_back({std::string(name), std::string(data)});
    }
    return Save(file, hive);
}

HRESULT GetValue(std::string_view key, std::string_view name, std::string* data) {
    // The caller's string is written only when the value is found.
    if (data == nullptr) return E_INVALIDARG;
    std::lock_guard lock(registryMutex);
    Hive hive;
    const HRESULT hr = LoadForReading(&hive);
    if (FAILED(hr)) return hr;
    if (Key* found = FindKey(hive, key)) {
        for (const Value& v : found->Values) {
            if (SameName(v.Name, name)) {
                *data = v.Data;
                return S_OK;
            }
        }
    }
    // An absent file, a missing key and a missing value all end here.
    return REGDB_E_KEYMISSING;
}

HRESULT DeleteTree(std::string_view key) {
    std::lock_guard lock(registryMutex);
    LockedFile file;
    Hive hive;
    const HRESULT hr = LoadForChange(key, false, &file, &hive);
    if (FAILED(hr)) return hr;
    const auto removed =
        std::remove_if(hive.begin(), hive.end(), [&](const Key& k) { return InTree(k.Path, key); });
    // With nothing to remove the file is not rewritten, so the call succeeds even when the file
    // may not be written.
    if (removed == hive.end()) return S_OK;
    hive.erase(removed, hive.end());
    return Save(file, hive);
}

HRESULT DeleteKeyIfEmpty(std::string_view key) {
    std::lock_guard lock(registryMutex);
    LockedFile file;
    Hive hive;
    const HRESULT hr = LoadForChange(key, false, &file, &hive);
    if (FAILED(hr)) return hr;
    const Key* found = FindKey(hive, key);
    // A missing key, like one with values or subkeys, is left as it is and counts as success.
    if (found == nullptr || !found->Values.empty()) return S_OK;
    const bool hasSubkeys = std::any_of(hive.begin(), hive.end(), [&](const Key& k) {
        // The longer path leaves out the key itself, which InTree would accept.
        return k.Path.size() > key.size() && InTree(k.Path, key);
    });
    if (hasSubkeys) return S_OK;
    // The pointer still points into the vector, which has not changed since the search, so the
    // difference is the key's index.
    hive.erase(hive.begin() + (found - hive.data()));
    return Save(file, hive);
}

// A file that cannot be read gives the same answer as a missing key.
bool KeyExists(std::string_view key) {
    std::lock_guard lock(registryMutex);
    Hive hive;
    return SUCCEEDED(LoadForReading(&hive)) && FindKey(hive, key) != nullptr;
}

}  // namespace lumbrix::registry
