// The input, output and source links every conveyor node shares.
#pragma once

#include "KtGiConveyorNode.h"
#include "KtGiEmptyGeometry.h"
#include "PvVector.h"

class KtGiConveyorContext;

/// Node is the final class (it answers geometry()), Base the node interface it implements.
template <class Node, class Base> class KtGiConveyorNodeImpl : public Base
{
public:
    // The two link objects only store the reference to this node and call nothing through it here,
    // while the node is still being built.
    KtGiConveyorNodeImpl() : m_input(*this), m_output(*this), m_sources(1) {}

    KtGiConveyorInput &input() override { return m_input; }

    KtGiConveyorOutput &output() override { return m_output; }

    void setDrawContext(KtGiConveyorContext *context) override { m_drawContext = context; }

    // Lists the source and at once points it at this node's geometry. The list holds plain
    // pointers that the node does not delete, so a source must be removed before it is destroyed;
    // setDestGeometry() calls through each of them.
    virtual void addSourceNode(KtGiConveyorOutput &source)
    {
        m_sources.push_back(&source);
        source.setDestGeometry(static_cast<Node *>(this)->geometry());
    }

    virtual void removeSourceNode(KtGiConveyorOutput &source)
    {
        for (int i = 0; i < m_sources.length(); ++i) {
            // Sources are compared by address. One that is not listed is left alone, with its
            // destination unchanged.
            if (m_sources[i] != &source)
                continue;
            m_sources.removeAt(i);
            // The removed source now feeds the void geometry, so what it sends afterwards is
            // discarded and no longer reaches this node.
            source.setDestGeometry(KtGiEmptyGeometry::kVoid);
            return;
        }
    }

    /// Stores the destination and links every source to this node again.
    virtual void setDestGeometry(KtGiConveyorGeometry &geometry)
    {
        m_destination = &geometry;
        m_sources.copyBeforeWrite();
        // geometry() is asked again for each source, so if the node answers differently with the
        // new destination, the sources receive the new answer.
        for (int i = 0; i < m_sources.length(); ++i)
            m_sources[i]->setDestGeometry(static_cast<Node *>(this)->geometry());
    }

    virtual KtGiConveyorGeometry &destGeometry() const { return *m_destination; }

    // Changes the destination alone. The sources keep the geometry they were last given, so this
    // suits a node whose geometry() answer is not affected.
    virtual void setDestGeometryNoUpdate(KtGiConveyorGeometry &geometry)
    {
        m_destination = &geometry;
    }

    KtGiConveyorContext *drawContext() const { return m_drawContext; }

private:
    class Input : public KtGiConveyorInput
    {
    public:
        explicit Input(KtGiConveyorNodeImpl &node) : m_node(node) {}

        void addSourceNode(KtGiConveyorOutput &output) override { m_node.addSourceNode(output); }

        void removeSourceNode(KtGiConveyorOutput &output) override
        {
            m_node.removeSourceNode(output);
        }

    private:
        KtGiConveyorNodeImpl &m_node;
    };

    class Output : public KtGiConveyorOutput
    {
    public:
        explicit Output(KtGiConveyorNodeImpl &node) : m_node(node) {}

        void setDestGeometry(KtGiConveyorGeometry &geometry) override
        {
            m_node.setDestGeometry(geometry);
        }

        KtGiConveyorGeometry &destGeometry() const override { return m_node.destGeometry(); }

    private:
        KtGiConveyorNodeImpl &m_node;
    };

    Input m_input;
    Output m_output;
    PvVector<KtGiConveyorOutput *> m_sources;
    KtGiConveyorContext *m_drawContext = nullptr;
    // Starting at the void geometry lets destGeometry() dereference the pointer before any
    // destination has been set.
    KtGiConveyorGeometry *m_destination = &KtGiEmptyGeometry::kVoid;
};
