// The sprite batch: triangles of textured, coloured quads and text, drawn
// through the sprite programs.
#include <algorithm>

#include "platform/render/RenderGl.h"

namespace engine::render_detail {

// Between BeginPieces and EndPieces the triangles are only recorded, to be reordered later;
// otherwise they join the call being built, after a flush if they cannot share it. Textures are
// held as raw pointers, so each must outlive the flush that draws it.
void SpriteBatch::Draw(const Texture* t, const SpriteVertex* v, size_t nv, const uint32_t* in, size_t ni, bool additive) {
    if (nv == 0 || ni == 0) return;
    if (!t) t = Texture::White().get();
    if (collecting) {
        SpritePiece p{t, additive, Vec2(v[0].position), Vec2(v[0].position)};
        for (size_t i = 1; i < nv; ++i) {
            p.min = glm::min(p.min, Vec2(v[i].position));
            p.max = glm::max(p.max, Vec2(v[i].position));
        }
        pieces.push_back(p);
        // Offsets are taken before the inserts below, and ranges[i] belongs to pieces[i]. Indices
        // stay relative to the piece's own first vertex until Append rebases them.
        ranges.push_back({pieceVerts.size(), nv, pieceIdx.size(), ni});
        pieceVerts.insert(pieceVerts.end(), v, v + nv);
        pieceIdx.insert(pieceIdx.end(), in, in + ni);
        return;
    }
    // Blend mode is set once per call, so a change of it ends the call.
    if (!verts.empty() && additive != add) Flush();
    if (std::find(textures.begin(), textures.end(), t) == textures.end() && int(textures.size()) == kUnits) Flush();
    add = additive;
    Append(t, v, nv, in, ni);
}

// Adds triangles to the call being built; their texture must fit in it.
void SpriteBatch::Append(const Texture* t, const SpriteVertex* v, size_t nv, const uint32_t* in, size_t ni) {
    auto it = std::find(textures.begin(), textures.end(), t);
    if (it == textures.end()) {
        textures.push_back(t);
        it = textures.end() - 1;
    }
    const float slot = float(it - textures.begin());
    const uint32_t base = static_cast<uint32_t>(verts.size());
    for (size_t i = 0; i < nv; ++i) {
        verts.push_back(v[i]);
        // Packs the texture slot and the vertex's flag into one number: slot 3 with the flag set
        // gives 7, without it 6.
        verts.back().params.x = slot * 2.0f + (v[i].params.x > 0.5f ? 1.0f : 0.0f);
    }
    for (size_t i = 0; i < ni; ++i) idx.push_back(base + in[i]);
}

void SpriteBatch::Flush() {
    if (verts.empty()) {
        textures.clear();
        return;
    }
    // One texture and nothing but texel times colour: the plain program.
    // Otherwise the smallest program that has a sampler for each texture.
    const bool plain = textures.size() == 1 && std::none_of(verts.begin(), verts.end(), [](const SpriteVertex& v) {
                           return v.params.x > 0.5f || v.params.y > 0.5f;
                       });
    // Variant v has 1 << v samplers: 5 textures pick variant 3 with 8 units, and the 3 spare units
    // get the white texture below.
    int variant = 0;
    while ((1 << variant) < int(textures.size())) ++variant;
    Program& program = !plain                                 ? spritePrograms[variant]
                       : textures[0] == Texture::White().get() ? colourSpriteProgram
                                                               : plainSpriteProgram;
    const int units = plain ? 1 : 1 << variant;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.Loc("uMVP"), 1, GL_FALSE, &mvp[0][0]);
    static const GLint unitIds[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(program.Loc("uTex[0]"), units, unitIds);
    for (int i = 0; i < units; ++i)
        BindTexture(i < int(textures.size()) ? textures[size_t(i)] : Texture::White().get(), i);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Additive drawing leaves the destination alpha as it was; the normal blend accumulates
    // coverage in it.
    if (add) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(SpriteVertex), verts.data(), GL_STREAM_DRAW);
    // The element buffer binding is stored in the vertex array, so that has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    triangles += int(idx.size() / 3);
    glBindVertexArray(0);
    verts.clear();
    idx.clear();
    textures.clear();
}

// Draws what was batched before, so it stays beneath the pieces.
void SpriteBatch::BeginPieces() {
    Flush();
    collecting = true;
}

// Pieces go through Append directly, without Draw's checks, because the plan already keeps each
// call to one blend and at most kUnits textures. Each planned draw needs its own Flush, since the
// next one overwrites textures and add.
void SpriteBatch::EndPieces() {
    collecting = false;
    for (const SpriteDraw& d : PlanSpriteDraws(pieces, kInterfaceDrawBudget, kUnits, float(w) * float(h) / kSmallAreaDivisor)) {
        // The call's textures first, so that every piece finds its slot.
        textures = d.textures;
        add = d.additive;
        for (uint32_t p : d.pieces) {
            const PieceRange& r = ranges[p];
            Append(pieces[p].texture, &pieceVerts[r.firstVertex], r.vertexCount, &pieceIdx[r.firstIndex], r.indexCount);
        }
        Flush();
    }
    // The ranges point into the two pools, so all four are emptied together.
    pieces.clear();
    ranges.clear();
    pieceVerts.clear();
    pieceIdx.clear();
}

} // namespace engine::render_detail
