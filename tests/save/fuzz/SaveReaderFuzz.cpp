// Fuzz target for the save reader. Any input must either be rejected with
// JsonError or be read; whatever is read must write back to a text that reads
// to an equal value, and compacting a text twice must change nothing the
// second time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "save/SaveCodec.h"
#include "save/TestRecords.h"

namespace {

template <class T>
void CheckType(std::string_view text) {
    T value;
    try {
        value = Save::Decode<T>(text);
    } catch (const Save::JsonError&) {
        return;
    }
    std::string written = Save::Encode(value);
    if (!(Save::Decode<T>(written) == value)) {
        std::fprintf(stderr, "does not read back equal:\n%s\n", written.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckType<testrec::ShopSave>(text);
    CheckType<testrec::UpgradeSave>(text);
    CheckType<testrec::LevelResult>(text);
    CheckType<testrec::Everything>(text);
    CheckType<std::optional<testrec::SoundSettings>>(text);
    CheckType<std::vector<std::string>>(text);
    CheckType<std::map<int, std::string>>(text);
    CheckType<std::string>(text);
    CheckType<float>(text);
    CheckType<int>(text);
    try {
        std::string compact = Save::CompactJson(text);
        if (Save::CompactJson(compact) != compact) std::abort();
    } catch (const Save::JsonError&) {
    }
    return 0;
}
