// The camera entity of a named view.
#pragma once
