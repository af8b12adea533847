#include "physics/body.h"

// Each edge is found once from the face that walks it with the higher index
// first, then completed by the face that walks it the other way.
void buildEdges(Body& body) {
    delete[] body.edges;
    int room = cornerCount(body);
    body.edges = body.edgesEnd = room > 0 ? new Edge[room] : nullptr;
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        for (int i = 0; i < f->cornerCount; ++i) {
            int cur = f->corners[i].index;
            int prev = f->corners[i == 0 ? f->cornerCount - 1 : i - 1].index;
            if (prev < cur && body.edgesEnd != body.edges + room) *body.edgesEnd++ = Edge{cur, prev, f, nullptr};
        }
    }
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        for (int i = 0; i < f->cornerCount; ++i) {
            int cur = f->corners[i].index;
            int prev = f->corners[i == 0 ? f->cornerCount - 1 : i - 1].index;
            if (cur >= prev) continue;
            for (Edge* e = body.edges; e != body.edgesEnd; ++e) {
                if (e->a == prev && e->b == cur) {
                    e->right = f;
                    break;
                }
            }
        }
    }
}
