// Nothing of its own: the shared library that checks a layer's boundary consists of the layer's
// archive alone.
