// The attention source list.

#include "vilo-core/attention/attention_registry.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "vilo-types/try.h"

namespace vilo::core::attention {

namespace {

constexpr std::array<std::string_view, 9> kAreaOrder = {
    kAreaAdmin, kAreaInventory, "cus", "pos", kAreaSales, "pur", kAreaCash, kAreaAccounting, "rep"};

std::size_t area_place(std::string_view area) {
    const auto* found = std::find(kAreaOrder.begin(), kAreaOrder.end(), area);
    if (found == kAreaOrder.end()) {
        engine::registration_fault("attention source of an unknown area:", area);
    }
    return static_cast<std::size_t>(found - kAreaOrder.begin());
}

}  // namespace

void AttentionRegistrations::add(SourceRegistration registration) {
    const auto place = [](const SourceRegistration& r) {
        return std::make_tuple(area_place(r.area), r.rank);
    };
    const auto at = std::lower_bound(sources_.begin(), sources_.end(), registration,
                                     [&](const SourceRegistration& a, const SourceRegistration& b) {
                                         return place(a) < place(b);
                                     });
    if (at != sources_.end() && place(*at) == place(registration)) {
        engine::registration_fault(
            "two attention sources at one place:",
            std::string(registration.area) + " " + std::to_string(registration.rank));
    }
    sources_.insert(at, std::move(registration));
}

void register_attention_source(engine::ComponentRegistry& registry,
                               SourceRegistration registration) {
    registry.extension<AttentionRegistrations>().add(std::move(registration));
}

void register_count_probe(engine::ComponentRegistry& registry, std::uint32_t rank,
                          std::vector<std::string_view> tables, CountProbe probe) {
    const std::string_view area = probe.area();
    register_attention_source(
        registry,
        SourceRegistration{area, rank, std::move(tables),
                           [probe](const SourceContext&) -> std::unique_ptr<AttentionSource> {
                               return std::make_unique<CountProbe>(probe);
                           }});
}

void register_check_source(engine::ComponentRegistry& registry, std::string_view area,
                           std::uint32_t rank, std::vector<std::string_view> tables,
                           CheckSource::Check check) {
    register_attention_source(
        registry,
        SourceRegistration{area, rank, std::move(tables),
                           [area, check](const SourceContext&) -> std::unique_ptr<AttentionSource> {
                               return std::make_unique<CheckSource>(area, check);
                           }});
}

std::expected<Sources, CoreError> attention_sources(const engine::ComponentRegistry& registry,
                                                    store::Connection& connection,
                                                    const types::DeviceId& this_device) {
    Sources sources;
    const auto* registered = registry.find_extension<AttentionRegistrations>();
    if (registered == nullptr) {
        return sources;
    }
    const auto schema = VILO_TRY(SchemaNames::read(connection));
    const SourceContext context{this_device};
    for (const SourceRegistration& source : registered->ordered()) {
        if (schema.has_all(source.tables)) {
            sources.push_back(source.make(context));
        }
    }
    return sources;
}

}  // namespace vilo::core::attention
