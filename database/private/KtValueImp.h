#pragma once

// Not public: the implementation of typed values.
