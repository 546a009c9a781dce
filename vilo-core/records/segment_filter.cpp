// The encodings of the segment filter records, and the stored-filter writer and reader.
#include "vilo-core/records/segment_filter.h"

#include "vilo-types/encoding/registration.h"
#include "vilo-types/fatal.h"

namespace vilo::core::records {

namespace {

using nlohmann::ordered_json;

// Whether every key of the stored tree came back in the tree written from the record read
// out of it. An enum may be stored as {"Name": null}, which comes back as "Name": that keeps
// its key. A record stored as an array comes back as an object, value for value.
bool keeps_every_key(const ordered_json& stored, const ordered_json& back) {
    if (stored.is_object()) {
        if (back.is_object()) {
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                auto found = back.find(it.key());
                if (found == back.end() || !keeps_every_key(it.value(), *found))
                    return false;
            }
            return true;
        }
        if (back.is_string() && stored.size() == 1 &&
            stored.begin().key() == back.get_ref<const std::string&>() &&
            stored.begin().value().is_null()) {
            return true;
        }
        return stored.empty();
    }
    if (stored.is_array()) {
        if (!back.is_array() && !back.is_object())
            return stored.empty();
        auto it = back.begin();
        for (const auto& element : stored) {
            if (it == back.end())
                return false;
            if (!keeps_every_key(element, *it))
                return false;
            ++it;
        }
        return true;
    }
    return true;
}

}  // namespace

std::string filter_to_json(const SegmentFilter& filter) {
    auto text = types::encoding::to_json_text(filter);
    if (!text)
        types::fatal("a filter is plain data");
    return std::move(*text);
}

types::encoding::Result<StoredSegmentFilter> read_stored_filter(std::string_view filter_json,
                                                                std::int64_t filter_ver) {
    namespace enc = types::encoding;
    auto tree = enc::parse_json_value(filter_json);
    if (!tree)
        return std::unexpected(std::move(tree).error());
    auto filter = enc::from_json_value<SegmentFilter>(*tree);
    if (!filter)
        return std::unexpected(std::move(filter).error());
    auto back = enc::to_json_value(*filter);
    if (!back)
        types::fatal("a filter is plain data");
    const bool complete = filter_ver <= kSegmentFilterVersion && keeps_every_key(*tree, *back);
    return StoredSegmentFilter{std::move(*filter), !complete};
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SegmentFilter)
VILO_ENCODING_REGISTER(records::Spent)
VILO_ENCODING_REGISTER(records::LastPurchase)
VILO_ENCODING_REGISTER(records::Bought)
VILO_ENCODING_REGISTER(records::Balance)
VILO_ENCODING_REGISTER(records::ConsentClause)
VILO_ENCODING_REGISTER(records::DayRef)
VILO_ENCODING_REGISTER(records::BoughtWhat)
