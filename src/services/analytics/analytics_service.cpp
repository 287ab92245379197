/*
 * Holds one non-owning service pointer, which SetCurrent replaces and Current hands back, null
 * until something is set, and turns dependency statuses into their enumerator names.
 */
#include "services/analytics/analytics_service.h"

#include "engine/core/run_local.h"

namespace analytics {

namespace {
engine::RunLocal<AnalyticsService*> current{nullptr};
}

AnalyticsService* AnalyticsService::Current() { return *current; }
void AnalyticsService::SetCurrent(AnalyticsService* service) { *current = service; }

const char* StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new status is left out above.
    return "UnavailableOther";
}

}  // namespace analytics
