// Prints a libFuzzer dictionary of the registered records' names, each as it opens an input
// of the record fuzz targets (the name and its line feed), so mutation can switch records.
#include <cstdio>

#include "fuzz/fuzz_records.h"

int main() {
    for (const auto* record : vilo::types::encoding::registered_records()) {
        std::printf("\"%.*s\\x0A\"\n", static_cast<int>(record->name.size()), record->name.data());
    }
    return 0;
}
