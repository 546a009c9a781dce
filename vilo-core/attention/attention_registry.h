// The one ordered list of attention sources, filled by the areas that own them.
//
// Each area registers its sources with the component registry: the area the items belong
// to, a rank that fixes the source's place within that area, the tables (and "table.column"
// names) it reads, and how to make it. The list the screens ask for is grouped by area in a
// fixed order (system, inventory, customers, point of sale, sales, purchasing, cash,
// accounting, reports) and ordered by rank inside each area. A source is listed only when
// the database has every table it reads, so an area whose tables the program does not make
// yet contributes none, and each source keeps its place once its tables arrive.
//
// Two sources at the same place, or a source of an area outside the list, stop the program
// at start-up: both are programming errors.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-types/device_id.h"

namespace vilo::core::attention {

// What a source may be made with.
struct SourceContext {
    types::DeviceId this_device;
};

using SourceFactory = std::function<std::unique_ptr<AttentionSource>(const SourceContext&)>;

struct SourceRegistration {
    std::string_view area;
    std::uint32_t rank = 0;
    std::vector<std::string_view> tables;
    SourceFactory make;
};

// The registry extension holding every registration.
class AttentionRegistrations {
  public:
    void add(SourceRegistration registration);
    // In list order.
    const std::vector<SourceRegistration>& ordered() const { return sources_; }

  private:
    std::vector<SourceRegistration> sources_;
};

void register_attention_source(engine::ComponentRegistry& registry,
                               SourceRegistration registration);

// A count probe registered as a source (its area is the probe's).
void register_count_probe(engine::ComponentRegistry& registry, std::uint32_t rank,
                          std::vector<std::string_view> tables, CountProbe probe);

// A check registered as a source of `area`.
void register_check_source(engine::ComponentRegistry& registry, std::string_view area,
                           std::uint32_t rank, std::vector<std::string_view> tables,
                           CheckSource::Check check);

// Every registered source whose tables `connection` has, built anew on each call, in list
// order. Fails only when the schema cannot be read.
std::expected<Sources, CoreError> attention_sources(const engine::ComponentRegistry& registry,
                                                    store::Connection& connection,
                                                    const types::DeviceId& this_device);

}  // namespace vilo::core::attention
