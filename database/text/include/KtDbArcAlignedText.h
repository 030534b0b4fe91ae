// The arc-aligned text entity: text laid along an arc.
#pragma once
