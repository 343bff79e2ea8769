/*
 * Gives the singleton template one name for both its scene object and its reset slot.
 */
#include "core/ComponentSingleton.h"

#include "core/TypeNames.h"

namespace Brindle::detail {

std::string ComponentSingletonObjectName(const std::type_info& type) { return TypeNames::Simple(type); }

}  // namespace Brindle::detail
