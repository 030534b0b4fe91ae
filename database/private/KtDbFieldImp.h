#pragma once

// Not public: the implementation of field objects.
