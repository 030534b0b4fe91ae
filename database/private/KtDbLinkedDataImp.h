#pragma once

// Not public: the implementation of linked data.
