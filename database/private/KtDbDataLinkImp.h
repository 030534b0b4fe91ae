#pragma once

// Not public: the implementation of data links.
