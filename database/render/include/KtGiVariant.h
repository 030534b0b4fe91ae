// The typed value of visual style properties and generic textures.
#pragma once
