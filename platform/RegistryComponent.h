#pragma once

#include "platform/Registry.h"

#include <QString>

// The registry component the program's writers use: one operation that sets a text value by hive, key
// path and value name (empty for the key's default value), creating the key when it is missing.
namespace platform {

class RegistryComponent {
public:
    virtual ~RegistryComponent() = default;
    // True when the value was written.
    virtual bool setValue(reg::Handle hive, const QString& keyPath, const QString& valueName,
                          const QString& text) = 0;
};

class FileRegistryComponent : public RegistryComponent {
public:
    bool setValue(reg::Handle hive, const QString& keyPath, const QString& valueName,
                  const QString& text) override {
        return reg::setText(hive, keyPath, valueName, text);
    }
};

} // namespace platform
