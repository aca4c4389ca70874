#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A file-backed registry: one file per hive under $XDG_CONFIG_HOME/zarqen/registry/.
// Keys and value names compare ignoring case, as the program's key paths expect. Values keep their
// type and their raw bytes (text values are UTF-8 with a closing NUL), so readers can tell a text
// from a number from any other kind of value.
namespace platform::reg {

using Handle = std::uint32_t;

constexpr Handle HKEY_CLASSES_ROOT = 0x80000000u;
constexpr Handle HKEY_CURRENT_USER = 0x80000001u;
constexpr Handle HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;

constexpr std::uint32_t KEY_QUERY_VALUE = 1;
constexpr std::uint32_t KEY_SET_VALUE = 2;

constexpr long SUCCESS = 0;
constexpr long FILE_NOT_FOUND = 2;
constexpr long ACCESS_DENIED = 5;
constexpr long INVALID_HANDLE = 6;
constexpr long MORE_DATA = 234;
constexpr long WRITE_FAULT = 29;

// Opens an existing key. On failure *result is 0.
long openKey(Handle root, const QString& subKey, std::uint32_t access, Handle* result);
// Creates a key (and every missing parent) or opens it when it exists.
long createKey(Handle root, const QString& subKey, Handle* result);
long closeKey(Handle key);

// Reads a value. type and size are filled when the value exists. With data null only type and size
// are asked for; with data given, *size must hold the buffer size, and the bytes are copied.
long queryValue(Handle key, const QString& valueName, std::uint32_t* type, QByteArray* data,
                std::uint32_t* size);
long setValue(Handle key, const QString& valueName, std::uint32_t type, const QByteArray& data);
long deleteValue(Handle key, const QString& valueName);
// Deletes a key with everything below it.
long deleteKeyTree(Handle root, const QString& subKey);
// Deletes the key when it holds no value and no key, then each of its parent keys that is left so; a
// key that is missing is passed over for its parent. A hive without any key then loses its file.
long pruneEmptyKeys(Handle root, const QString& keyPath);

// Convenience for the program's own writers (the "registry component"): creates the key when it is
// missing and writes a text (REG_SZ) or a number (REG_DWORD). Returns true when written.
bool setText(Handle root, const QString& keyPath, const QString& valueName, const QString& text);
bool setNumber(Handle root, const QString& keyPath, const QString& valueName, std::int32_t number);
// Reads a text value; nullopt when the key or value is missing or the value is not text.
std::optional<QString> text(Handle root, const QString& keyPath, const QString& valueName);
std::optional<std::int32_t> number(Handle root, const QString& keyPath, const QString& valueName);
bool keyExists(Handle root, const QString& keyPath);
// Value names of a key in the order they were first written.
QStringList valueNames(Handle root, const QString& keyPath);

// The file that holds a hive, for diagnostics and tests.
QString hiveFile(Handle root);

QByteArray encodeText(const QString& text);

} // namespace platform::reg
