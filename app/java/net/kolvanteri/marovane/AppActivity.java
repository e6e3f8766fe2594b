package net.kolvanteri.marovane;

import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.GraphicsEnvironment;
import java.awt.Image;
import java.awt.Rectangle;
import java.awt.Toolkit;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.net.URI;
import java.util.List;
import javax.swing.BorderFactory;
import javax.swing.ImageIcon;
import javax.swing.JButton;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JTextArea;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;

/**
 * The desktop stand-in for the application's activity: the two static methods the native side
 * calls. Addresses open in the desktop's browser; the share dialog is a small window.
 */
public final class AppActivity {
    private static final int MARGIN = 8;
    private static final int CLOSE_HEIGHT = 40;
    private static final int MIN_WIDTH = 200;
    private static final int MIN_HEIGHT = 150;

    private AppActivity() {}

    /** Opens an http or https address with the desktop's browser; other schemes are refused. */
    public static void onOpenURL(String url) {
        String scheme;
        try {
            scheme = URI.create(url.trim()).getScheme();
        } catch (IllegalArgumentException e) {
            scheme = null;
        }
        if (scheme == null || !(scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))) {
            System.err.println("I/marovane: refused to open a non-web address: " + url);
            return;
        }
        System.err.println("I/marovane: open " + url);
        try {
            // No shell: the address is one argument of the opener, never parsed as a command.
            new ProcessBuilder(List.of("xdg-open", url.trim())).inheritIO().start();
        } catch (Exception e) {
            System.err.println("W/marovane: cannot start the browser: " + e.getMessage());
        }
    }

    /**
     * Shows the share text and picture in a small window centred over the game's window, or logs
     * them without a display. The window stays well inside the game's window, so the game shows
     * around it, and its own close button closes it where no window manager draws one.
     */
    public static void onOpenTweetDialog(String text, String imagePath) {
        System.err.println("I/marovane: share \"" + text + "\" with " + imagePath);
        if (GraphicsEnvironment.isHeadless() || System.getenv("DISPLAY") == null) {
            return;
        }
        SwingUtilities.invokeLater(() -> showShareWindow(text, imagePath));
    }

    private static void showShareWindow(String text, String imagePath) {
        Rectangle game = gameWindow();
        Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        // Four fifths of the game's width and at most three fifths of its height; without the
        // game's window, a third of the screen's width.
        Rectangle room = game != null ? game : screen;
        int width = Math.max(MIN_WIDTH, game != null ? room.width * 4 / 5 : room.width / 3);
        int maxHeight = Math.max(MIN_HEIGHT, room.height * 3 / 5);
        int inner = width - 2 * MARGIN;

        JFrame frame = new JFrame("Share");
        frame.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
        frame.setResizable(false);
        JPanel content = new JPanel(new BorderLayout(0, MARGIN));
        content.setBorder(BorderFactory.createEmptyBorder(MARGIN, MARGIN, 0, MARGIN));

        JTextArea area = new JTextArea(text);
        area.setLineWrap(true);
        area.setEditable(false);
        area.setFocusable(false);
        area.setOpaque(false);
        area.setSize(inner, Short.MAX_VALUE);  // the wrapped text's height follows from the width
        int textHeight = area.getPreferredSize().height;

        // The picture, scaled down to the room left beside the text and the button.
        ImageIcon original = new ImageIcon(imagePath);
        int pictureRoom = Math.max(0, maxHeight - textHeight - CLOSE_HEIGHT - 3 * MARGIN);
        JLabel picture = new JLabel();
        if (original.getIconWidth() > 0 && original.getIconHeight() > 0 && pictureRoom > 0) {
            double scale = Math.min(1.0, Math.min((double) inner / original.getIconWidth(),
                                                  (double) pictureRoom / original.getIconHeight()));
            int w = Math.max(1, (int) Math.round(original.getIconWidth() * scale));
            int h = Math.max(1, (int) Math.round(original.getIconHeight() * scale));
            picture.setIcon(new ImageIcon(original.getImage().getScaledInstance(w, h, Image.SCALE_SMOOTH)));
        } else {
            System.err.println("W/marovane: the share picture cannot be shown: " + imagePath);
        }
        picture.setHorizontalAlignment(SwingConstants.CENTER);

        // Across the whole bottom edge, so that it is easy to hit, and the window's only control.
        JButton close = new JButton("Close");
        close.setPreferredSize(new Dimension(width, CLOSE_HEIGHT));
        close.addActionListener(e -> frame.dispose());
        frame.getRootPane().setDefaultButton(close);

        content.add(picture, BorderLayout.CENTER);
        content.add(area, BorderLayout.SOUTH);
        frame.setLayout(new BorderLayout());
        frame.add(content, BorderLayout.CENTER);
        frame.add(close, BorderLayout.SOUTH);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosed(WindowEvent e) {
                // The window is gone on the display, its last focus request included, before the
                // game asks for the focus: otherwise that request could land after the game's own.
                Toolkit.getDefaultToolkit().sync();
                shareWindowClosed();
            }
        });
        frame.pack();
        Dimension size = frame.getSize();
        frame.setSize(new Dimension(width, Math.min(size.height, Math.max(maxHeight, MIN_HEIGHT))));
        size = frame.getSize();
        Rectangle centre = game != null ? game : screen;
        int x = centre.x + (centre.width - size.width) / 2;
        int y = centre.y + (centre.height - size.height) / 2;
        // Whole on the screen, even when the game's window is partly off it.
        x = Math.max(screen.x, Math.min(x, screen.x + screen.width - size.width));
        y = Math.max(screen.y, Math.min(y, screen.y + screen.height - size.height));
        frame.setLocation(x, y);
        frame.setVisible(true);
    }

    /** The game's window on the screen (its drawing area), or null when the game does not say. */
    private static Rectangle gameWindow() {
        try {
            int[] bounds = gameWindowBounds();
            if (bounds != null && bounds.length == 4 && bounds[2] > 0 && bounds[3] > 0) {
                return new Rectangle(bounds[0], bounds[1], bounds[2], bounds[3]);
            }
        } catch (UnsatisfiedLinkError e) {
            System.err.println("W/marovane: the game's window is unknown; the share window opens centred on the screen");
        }
        return null;
    }

    /**
     * The share window took the focus from the game's window, which sent the game to the
     * background; the desktop program now takes it back, as the game comes back when a dialog
     * closes on the phone.
     */
    private static void shareWindowClosed() {
        try {
            onShareWindowClosed();
        } catch (UnsatisfiedLinkError e) {
            System.err.println("W/marovane: the game window cannot take the focus back: " + e.getMessage());
        }
    }

    /** Implemented by the desktop program; callable from any thread. */
    private static native void onShareWindowClosed();

    /**
     * Implemented by the desktop program: its window's drawing area on the screen as x, y, width
     * and height, or null while it has none; callable from any thread.
     */
    private static native int[] gameWindowBounds();
}
