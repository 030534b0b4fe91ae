#pragma once

// Not public: the implementation of table styles.
