// Segment query parameters.
#include "vilo-core/crm/segment_params.h"

#include <string>

namespace vilo::core::crm {

namespace {
constexpr int kSqliteRange = 25;  // SQLITE_RANGE: a parameter index out of range
}

std::vector<std::string> bind_texts_as_params(std::span<const std::string> texts,
                                              SqlParams& params) {
    std::vector<std::string> placeholders;
    placeholders.reserve(texts.size());
    for (const std::string& text : texts) {
        params.emplace_back(text);
        placeholders.push_back("?" + std::to_string(params.size()));
    }
    return placeholders;
}

std::expected<void, store::SqliteError> bind_params(store::Statement& statement,
                                                    const SqlParams& params) {
    statement.reset();
    if (statement.parameter_count() != static_cast<int>(params.size())) {
        return std::unexpected(store::SqliteError{
            kSqliteRange, "the statement takes " + std::to_string(statement.parameter_count()) +
                              " parameters, " + std::to_string(params.size()) + " given"});
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        auto bound =
            std::visit([&](const auto& value) { return statement.bind(index, value); }, params[i]);
        if (!bound) {
            return bound;
        }
    }
    return {};
}

}  // namespace vilo::core::crm
