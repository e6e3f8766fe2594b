package net.kolvanteri.marovane;

import java.awt.BorderLayout;
import java.awt.GraphicsEnvironment;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.net.URI;
import java.util.List;
import javax.swing.ImageIcon;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;

/**
 * The desktop stand-in for the application's activity: the two static methods the native side
 * calls. Addresses open in the desktop's browser; the share dialog is a small window.
 */
public final class AppActivity {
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

    /** Shows the share text and picture in a small window, or logs them without a display. */
    public static void onOpenTweetDialog(String text, String imagePath) {
        System.err.println("I/marovane: share \"" + text + "\" with " + imagePath);
        if (GraphicsEnvironment.isHeadless() || System.getenv("DISPLAY") == null) {
            return;
        }
        SwingUtilities.invokeLater(() -> {
            JFrame frame = new JFrame("Share");
            frame.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
            JTextArea area = new JTextArea(text, 6, 40);
            area.setLineWrap(true);
            area.setEditable(false);
            frame.add(new JLabel(new ImageIcon(imagePath)), BorderLayout.CENTER);
            frame.add(area, BorderLayout.SOUTH);
            frame.addWindowListener(new WindowAdapter() {
                @Override
                public void windowClosed(WindowEvent e) {
                    shareWindowClosed();
                }
            });
            frame.pack();
            frame.setVisible(true);
        });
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
}
