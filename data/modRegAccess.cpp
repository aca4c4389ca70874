/*
 * Reads and writes registry values of two types, text and 32-bit numbers. The calls that take a
 * key name and a value name open the key under HKEY_CURRENT_USER with just the right they need, do
 * one read or write and close it; the Ex calls work on a handle that stays the caller's to close.
 * Reads through the class end in the namespace's QueryValueEx, so both decode a value alike.
 */
#include "data/modRegAccess.h"

#include "data/Recordset.h"
#include "data/globalZQ.h"

#include <cstring>

namespace reg = platform::reg;

namespace modRegAccess {

long QueryValueEx(reg::Handle hKey, const QString& valueName, QVariant& value) {
    std::uint32_t type = 0, size = 0;
    // Without a buffer this call fetches just the type and size, which choose the branch and the
    // buffer length below.
    long rc = reg::queryValue(hKey, valueName, &type, nullptr, &size);
    if (rc != reg::SUCCESS)
        return rc;
    switch (type) {
    case reg::REG_SZ: {
        QByteArray buffer(static_cast<qsizetype>(size), '\0');
        std::uint32_t room = size;
        rc = reg::queryValue(hKey, valueName, &type, &buffer, &room);
        if (rc == reg::SUCCESS) {
            // The last byte is dropped as the terminator: a size of 4 gives 3 bytes of text. A
            // size of 0 leaves value as the caller passed it.
            if (size > 0)
                value = QString::fromUtf8(buffer.left(static_cast<qsizetype>(size) - 1));
        } else {
            value = QString();
        }
        return rc;
    }
    case reg::REG_DWORD: {
        QByteArray buffer;
        std::uint32_t room = 4;
        rc = reg::queryValue(hKey, valueName, &type, &buffer, &room);
        // The copy takes 4 bytes, so a shorter buffer must not reach it; bytes FF FF FF FF come
        // out as -1.
        if (rc == reg::SUCCESS && buffer.size() == 4) {
            std::int32_t n;
            std::memcpy(&n, buffer.constData(), 4);
            value = n;
        }
        return rc;
    }
    default:
        return -1;
    }
}

QString QueryValue(const QString& keyName, const QString& valueName) {
    reg::Handle h = 0;
    reg::openKey(reg::HKEY_CURRENT_USER, keyName, reg::KEY_QUERY_VALUE, &h);
    QVariant value;
    QueryValueEx(h, valueName, value);
    reg::closeKey(h);
    return variantText(value);
}

} // namespace modRegAccess

void regAccess::CreateNewKey(const QString& newKeyName, reg::Handle rootKey) {
    reg::Handle h = 0;
    reg::createKey(rootKey, newKeyName, &h);
    reg::closeKey(h);
}

void regAccess::SetKeyValue(const QString& keyName, const QString& valueName, const QVariant& value,
                            std::uint32_t valueType) {
    reg::Handle h = 0;
    reg::openKey(reg::HKEY_CURRENT_USER, keyName, reg::KEY_SET_VALUE, &h);
    SetValueEx(h, valueName, valueType, value);
    reg::closeKey(h);
}

long regAccess::SetValueEx(reg::Handle hKey, const QString& valueName, std::uint32_t valueType, const QVariant& value) {
    switch (valueType) {
    case reg::REG_SZ:
        return reg::setValue(hKey, valueName, reg::REG_SZ, reg::encodeText(variantText(value)));
    case reg::REG_DWORD: {
        const std::int32_t n = value.toInt();
        // The number's 4 bytes go in as they lie in memory, the form QueryValueEx copies back out.
        return reg::setValue(hKey, valueName, reg::REG_DWORD, QByteArray(reinterpret_cast<const char*>(&n), 4));
    }
    default:
        return 0;
    }
}

QVariant regAccess::QueryValue(const QString& keyName, const QString& valueName) {
    reg::Handle h = 0;
    reg::openKey(reg::HKEY_CURRENT_USER, keyName, reg::KEY_QUERY_VALUE, &h);
    QVariant value;
    QueryValueEx(h, valueName, value);
    reg::closeKey(h);
    return value;
}

void regAccess::QueryValueS(const QString& keyName, const QString& valueName) {
    globalZQ::showMsg(variantText(QueryValue(keyName, valueName)));
}

long regAccess::QueryValueEx(reg::Handle hKey, const QString& valueName, QVariant& value) {
    return modRegAccess::QueryValueEx(hKey, valueName, value);
}
