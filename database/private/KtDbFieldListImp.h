#pragma once

// Not public: the implementation of the field list.
