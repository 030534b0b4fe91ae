// A visual style value: numbered properties with their operations.
#pragma once
