// A registry hive file read, one value written, and the hive written and read again: the written value
// reads back with its exact bytes, and every other value of the file keeps its type and bytes.
#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"
#include "platform/RegistryHive.h"

#include <cstdint>

using fuzz::check;
namespace reg = platform::reg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    reg::Hive read = reg::Hive::parse(bytes);

    // The value written: the input's last bytes, as text or as binary data, into the first key.
    const QString written = QStringLiteral("zq-fuzz-written");
    const reg::StoredValue value{written, size % 2 ? reg::REG_BINARY : reg::REG_SZ, bytes.right(16)};
    reg::Hive changed = read;
    if (changed.keys.empty()) changed.keys.push_back(reg::StoredKey{QString(), {}});
    reg::StoredKey& target = changed.keys.front();
    if (reg::StoredValue* v = target.find(written))
        *v = value;
    else
        target.values.push_back(value);

    reg::Hive again = reg::Hive::parse(changed.format(QStringLiteral("HKEY_CURRENT_USER")));
    check(again.keys.size() == changed.keys.size(), "every key is kept");
    const reg::StoredValue* back = again.find(target.path) ? again.find(target.path)->find(written) : nullptr;
    check(back && back->type == value.type && back->data == value.data, "the written value reads back");
    for (reg::StoredKey& key : read.keys) {
        reg::StoredKey* first = read.find(key.path);
        if (first != &key) continue; // a later key of the same path is never reached
        reg::StoredKey* after = again.find(key.path);
        check(after != nullptr, "a key is kept");
        for (const reg::StoredValue& v : key.values) {
            if (v.name.compare(written, Qt::CaseInsensitive) == 0 || first->find(v.name) != &v) continue;
            const reg::StoredValue* kept = after->find(v.name);
            check(kept && kept->type == v.type && kept->data == v.data, "another value keeps its bytes");
        }
    }
    return 0;
}
