// The member table of IVelmora: one entry per member, in interface order, made from the
// interface's own member list, with the parameter names as the list declares them (a get's
// one parameter is Value; a put's new value has no name). Invoke and GetIDsOfNames both
// read it.
#include <iterator>

#include "server/velmora_impl.h"

namespace lumbrix::server {
namespace {

#define LUMBRIX_ENTRY_GET(dispid, name, type) \
    DispatchEntry<&IVelmora::get_##name>(dispid, u"" #name, DISPATCH_PROPERTYGET, u"Value"),
#define LUMBRIX_ENTRY_PUT(dispid, name, type) \
    DispatchEntry<&IVelmora::set_##name>(dispid, u"" #name, DISPATCH_PROPERTYPUT),
#define LUMBRIX_ENTRY_METHOD(dispid, name, params) \
    DispatchEntry<&IVelmora::name>(dispid, u"" #name, DISPATCH_METHOD, u"" #params),

constexpr DispatchMember kVelmoraMembers[] = {
    LUMBRIX_VELMORA_MEMBERS(LUMBRIX_ENTRY_GET, LUMBRIX_ENTRY_PUT, LUMBRIX_ENTRY_METHOD)};

#undef LUMBRIX_ENTRY_GET
#undef LUMBRIX_ENTRY_PUT
#undef LUMBRIX_ENTRY_METHOD

constexpr size_t kVelmoraMemberCount = 110;
static_assert(std::size(kVelmoraMembers) == kVelmoraMemberCount);

}  // namespace

DispatchTable VelmoraMembers() {
    return kVelmoraMembers;
}

}  // namespace lumbrix::server
