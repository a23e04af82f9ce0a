// Everything a host includes to use the component-object layer.
#pragma once

#include "lumbrix/automation.h"
#include "lumbrix/class_library.h"
#include "lumbrix/com_interfaces.h"
#include "lumbrix/com_types.h"
#include "lumbrix/module_loading.h"
#include "lumbrix/registry.h"
#include "lumbrix/text_conversion.h"
